// Writes the program's own toolbar pictures beside it at build time: the
// default picture dflt.bmp and one for each button the start values assign.
// Each uses another depth and header form the loader reads.
#include <fstream>
#include <iostream>
#include <string>

#include "resources/pictures/bitmap_writer.h"

namespace {

using pictures::Drawn;
using pictures::Header;

const std::vector<std::pair<char, std::uint32_t>> kColours{
    {'.', 0xD4D0C8}, {'#', 0x202020}, {'w', 0xFFFFFF}, {'b', 0x2050C0},
    {'g', 0x808080}, {'y', 0xE8C020}, {'r', 0xC03020}, {'c', 0x60A0E0}};

// A plain raised square: the button has nothing of its own to show.
const std::vector<std::string> kDefault{
    "................", ".wwwwwwwwwwwwww.", ".w............g.", ".w............g.",
    ".w............g.", ".w............g.", ".w............g.", ".w............g.",
    ".w............g.", ".w............g.", ".w............g.", ".w............g.",
    ".w............g.", ".w............g.", ".wgggggggggggggg", "................"};

// A key cap with a letter: key assignment.
const std::vector<std::string> kKey{
    "................", "..############..", ".#wwwwwwwwwwww#.", ".#w..........g#.",
    ".#w...####...g#.", ".#w..##..##..g#.", ".#w..##..##..g#.", ".#w..######..g#.",
    ".#w..##..##..g#.", ".#w..##..##..g#.", ".#w..........g#.", ".#gggggggggggg#.",
    ".#yyyyyyyyyyyy#.", "..############..", "................", "................"};

// A magnifying glass: search.
const std::vector<std::string> kSearch{
    "................", "....#####.......", "...#ccccc#......", "..#cwwcccc#.....",
    "..#cwccccc#.....", "..#ccccccc#.....", "..#ccccccc#.....", "...#ccccc#......",
    "....#####y#.....", "..........yy#...", "...........yy#..", "............yy#.",
    ".............yy.", "................", "................", "................"};

// A turning-back arrow: undo.
const std::vector<std::string> kUndo{
    "................", "................", "....#...........", "...##...........",
    "..##########....", ".###########....", "..##########....", "...##......##...",
    "....#.......##..", "............##..", "............##..", "...........##...",
    "......######....", "......#####.....", "................", "................"};

// A row of three buttons: the toolbar itself.
const std::vector<std::string> kToolbar{
    "................", "................", "................", "################",
    "#wwww#wwww#wwww#", "#wrrg#wbbg#wyyg#", "#wrrg#wbbg#wyyg#", "#wrrg#wbbg#wyyg#",
    "#gggg#gggg#gggg#", "################", "................", "................",
    "................", "................", "................", "................"};

bool Write(const std::string& directory, const std::string& name, const std::string& bytes)
{
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_pictures DIRECTORY\n";
        return 2;
    }
    const std::string dir = argv[1];
    const bool written =
        Write(dir, "dflt.bmp", pictures::BitmapFile(Drawn(kDefault, kColours), 24, Header::Extended)) &&
        Write(dir, "keys.bmp", pictures::BitmapFile(Drawn(kKey, kColours), 4, Header::Old)) &&
        Write(dir, "search.bmp", pictures::BitmapFile(Drawn(kSearch, kColours), 8, Header::Extended, true)) &&
        Write(dir, "undo.bmp", pictures::BitmapFile(Drawn(kUndo, kColours), 1, Header::Old)) &&
        Write(dir, "toolbar.ico", pictures::IconArrayFile(Drawn(kToolbar, kColours), 4, Header::Old));
    return written ? 0 : 1;
}
