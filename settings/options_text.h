#pragma once
// A readable text form of the settings record: the default options file of
// an installation is written in it, and any options file can be turned back
// into it so that a supporter can read a customer's settings.
//
//   # comment
//   [General]                       fields of the general block
//   LengthUnit = 0
//   [Machine 0]                     fields of machine profile 0 (0..9)
//   MachineName = "Konsolfräsmaschine"
//   SpindleSpeeds = 40; 50; 63      arrays: elements from index 0, rest zero
//   ReceivePort.BaudRate = 9600
//   ParallelBlocks[1].Height = 12
//   NcColourKeywordLists[0] = "G0 G1"
//   [Raw]                           bytes at record offsets, in hex
//   9660169 = 01 02 FF
//
// Texts are double-quoted UTF-8 with the escapes \" \\ \n \r \t \uXXXX.
// Reading starts from a zero record whose reserved prefix is 0x00..0x0F.
// Writing lists every named field that is not zero, then as [Raw] every byte
// that those lines do not reproduce, so reading a written text gives back
// exactly the same record.
#include <cstdint>
#include <string>

namespace lvt {

struct LVT_Options;

struct OptionsTextError {
    int line = 0; // 1-based; 0 when the error concerns the whole text
    std::string message;
};

// Fills record (kOptionsCipherSize bytes) from text. On failure the record
// holds whatever was read up to the failing line.
bool ParseOptionsText(const std::string& text, uint8_t* record, OptionsTextError* error);
bool ParseOptionsText(const std::string& text, LVT_Options& options, OptionsTextError* error);

std::string FormatOptionsText(const uint8_t* record);
std::string FormatOptionsText(const LVT_Options& options);

} // namespace lvt
