// TEMPORARY: the operations of the cassette, program-file, typing, disk and snapshot modules that
// start-up and autostart call, declared as those modules offer them on their branches. Removed
// as the modules land.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int tape_attach_cas(const std::string& path);
void tape_detach_cas();
std::string& tape_get_cas_name();
int tape_cas_type(uint8_t& name_char);
using TapeSaveNameDialog = int (*)(std::string& path);
void tape_set_save_name_dialog(TapeSaveNameDialog dialog);
int load_cmd(std::FILE* file, uint16_t& entry);
int is_tokenized_bas(const std::string& path);
int bas_to_cas_open(const std::string& path);
int keyboard_open_bas_file(const char* path);
int snapshot_load(const char* path, uint8_t* ram);

struct DiskImage {
    uint32_t heads = 0, tracks = 0, sectors_per_track = 0, bytes_per_sector = 0, dir_track = 0;
    uint32_t size = 0, data_offset = 0;
    std::vector<uint8_t> data;
    int32_t read_only = 0, dirty = 0, format = 0;
    std::string path;
};
struct Wd1771 {
    DiskImage drives[4];
};
extern Wd1771 wd1771;
int diskimg_attach(DiskImage& image, const char* path);
int diskimg_detach(DiskImage& image, int save);
void wd1771_reset();
