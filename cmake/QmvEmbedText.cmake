# cmake -DSOURCE=<file> -DOUTPUT=<file.cpp> -DNAME=<symbol> -P QmvEmbedText.cmake
# Writes a source that defines `const char <symbol>[]`: the bytes of SOURCE, then a NUL.
cmake_minimum_required(VERSION 3.25)
file(READ "${SOURCE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from ${SOURCE}; do not edit.\n"
                       "extern const char ${NAME}[];\n"
                       "const char ${NAME}[] = {${bytes}0};\n")
