// TEMPORARY: the operations of the cassette, program-file, typing, disk and snapshot modules that
// autostart calls, declared as those modules will offer them. Removed as the modules land.
#pragma once

#include <cstdint>
#include <cstdio>

int tape_attach_cas(const char* path);
void tape_detach_cas();
int tape_cas_type(uint8_t* name);
char* tape_get_cas_name();
int load_cmd(FILE* file, uint16_t* entry);
int is_tokenized_bas(const char* path);
void bas_to_cas_open(char* path);
int keyboard_open_bas_file(const char* path);
int snapshot_load(const char* path, uint8_t* ram);

struct DiskImage {
    uint32_t heads, tracks, sectors_per_track, bytes_per_sector, dir_track, size, data_offset;
    uint8_t* data;
    int32_t read_only, dirty, format;
    char path[260];
};
DiskImage* wd1771_drive(int drive);
int diskimg_attach(DiskImage* image, const char* path);
void diskimg_detach(DiskImage* image, int save);
void wd1771_reset();
