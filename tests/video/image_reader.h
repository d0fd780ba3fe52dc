// Reads a GIF or BMP file with a standard reader, the Python imaging library of Debian
// (python3-pil, installed by `make setup`), so the files are checked by code that is not ours.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

struct DecodedImage {
    bool ok = false;
    std::string error;
    std::string format;  // "GIF", "BMP"
    std::string mode;    // the reader's pixel mode: "P", "L", "1"
    int width = 0;
    int height = 0;
    std::vector<int> palette;   // r, g, b triples as the file gives them (empty without one)
    std::vector<uint8_t> grey;  // every pixel's colour as a grey level, rows top to bottom
    std::vector<uint8_t> raw;   // the pixel data in the reader's mode (indices for "P")
};

inline std::vector<uint8_t> read_whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline DecodedImage decode_image(const std::string& path)
{
    static const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]); im.load()\n"
        "pal = im.getpalette() if im.mode == 'P' else None\n"
        "with open(sys.argv[2], 'w') as f:\n"
        "    f.write('%s %s %d %d\\n' % (im.format, im.mode, im.width, im.height))\n"
        "    f.write(' '.join(map(str, pal or [])) + '\\n')\n"
        "open(sys.argv[2] + '.grey', 'wb').write(im.convert('L').tobytes())\n"
        "open(sys.argv[2] + '.raw', 'wb').write(im.tobytes())\n";
    DecodedImage image;
    const std::string out = path + ".decoded";
    const std::string script_path = path + ".py";
    std::ofstream(script_path) << script;
    std::string command = "/usr/bin/python3 '" + script_path + "' '" + path + "' '" + out + "'";
    if (std::system(command.c_str()) != 0) {
        image.error = "the imaging library could not read " + path +
                      " (it needs Debian's python3-pil: make setup installs it)";
        return image;
    }
    std::ifstream info(out);
    std::string palette_line;
    info >> image.format >> image.mode >> image.width >> image.height;
    std::getline(info, palette_line);  // the rest of the first line
    std::getline(info, palette_line);
    std::istringstream entries(palette_line);
    for (int v; entries >> v;)
        image.palette.push_back(v);
    image.grey = read_whole_file(out + ".grey");
    image.raw = read_whole_file(out + ".raw");
    for (const std::string& f : {out, out + ".grey", out + ".raw", script_path})
        std::remove(f.c_str());
    image.ok = true;
    return image;
}

// Whether the reader found the colour table to be the grey ramp (entry i = i, i, i). It reads
// such a GIF or BMP as a greyscale picture ("L") and gives no palette; any other as "P".
inline bool has_grey_ramp_palette(const DecodedImage& image)
{
    if (image.mode == "L")
        return true;
    if (image.mode != "P" || image.palette.size() != 768)
        return false;
    for (int i = 0; i < 768; ++i)
        if (image.palette[i] != i / 3)
            return false;
    return true;
}
