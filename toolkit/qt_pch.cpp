// Holds nothing but the precompiled Qt headers, which CMake includes here.
