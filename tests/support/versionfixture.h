#pragma once
#include <string>
#include <vector>

// Files that carry a given version block the way this system's programs do, for the reader's
// tests: on Linux an ELF file with the block in its version section, on Windows a copy of the
// test program with the block as its only version resource.
namespace versionfixture {

// Writes the file and returns its path; block null gives a file of the same kind without any
// version block. Throws std::runtime_error when the file cannot be made.
std::string writeProgramWithBlock(const std::string& name, const std::vector<unsigned char>* block);

// A minimal little-endian ELF file with the named sections, in order.
struct Section {
    std::string name;
    std::vector<unsigned char> bytes;
};
std::vector<unsigned char> elfImage(bool is64Bit, const std::vector<Section>& sections);

} // namespace versionfixture
