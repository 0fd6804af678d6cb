# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ file defining sound::builtinLibraryBytes() over the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the array into lines of 32 bytes (160 characters) to keep the file readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}; do not edit.\n"
  "#include \"sound/BuiltinLibrary.h\"\n\n"
  "namespace {\n"
  "const unsigned char data[${byte_count}] = {\n    ${bytes}\n};\n"
  "} // namespace\n\n"
  "std::span<const unsigned char> sound::builtinLibraryBytes() { return {data, sizeof data}; }\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
