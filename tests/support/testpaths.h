#pragma once

// Where the tests find the source tree's files and what the build made. The absolute paths of
// this clone and build tree live in one small generated file (testpaths.cpp.in), so that no other
// compile carries them and a second clone of the sources compiles to the same objects.
namespace testpaths {
extern const char* const testData; // tests/data
extern const char* const assets;   // assets: the media and the pictures as committed
extern const char* const versionRes;   // the version resource compiled by windres
extern const char* const versionBlock; // the version block as the Linux build writes it
} // namespace testpaths
