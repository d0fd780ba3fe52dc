# Which images are assembled, and how they are embedded.
zelkor_add_rom(basic basic.asm)
zelkor_add_rom(eprom eprom.asm)

add_custom_command(
  OUTPUT ${ROM_OUT}/rom_images.cpp
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${ROM_OUT}/rom_images.cpp
          "-DIMAGES=rom_basic_image=${ROM_OUT}/basic.bin=12288,rom_eprom_image=${ROM_OUT}/eprom.bin=2048"
          "-DPATCHES=diff_basic3,trs80_rom_diff,diff_monitor_hu,diff_monitor3"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/embed.cmake
  DEPENDS ${ROM_OUT}/basic.bin ${ROM_OUT}/eprom.bin ${CMAKE_CURRENT_SOURCE_DIR}/embed.cmake
  COMMENT "Embedding the ROM images"
  VERBATIM)

add_library(zelkor_rom STATIC ${ROM_OUT}/rom_images.cpp)
target_include_directories(zelkor_rom PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
