# Writes one C++ source that holds the bytes of the given files as arrays in one namespace.
#
#   cmake -DOUTPUT=<file.cpp> -DNAMESPACE=<name> -DFILES=<a|b|...> -DSYMBOLS=<a|b|...> -P EmbedFiles.cmake
#
# Each file becomes `const unsigned char <symbol>[]` and `const int <symbol>Size`.

string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" SYMBOLS "${SYMBOLS}")
list(LENGTH FILES count)
list(LENGTH SYMBOLS symbolCount)
if(NOT count EQUAL symbolCount)
  message(FATAL_ERROR "EmbedFiles: FILES and SYMBOLS differ in length")
endif()

set(source "// Generated at build time; do not edit.\n\nnamespace ${NAMESPACE}\n{\n")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET FILES ${index} path)
  list(GET SYMBOLS ${index} symbol)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND source "extern const unsigned char ${symbol}[];\nextern const int ${symbol}Size;\n")
  string(APPEND source "const unsigned char ${symbol}[] = {\n${bytes}\n};\nconst int ${symbol}Size = ${size};\n\n")
endforeach()
string(APPEND source "} // namespace ${NAMESPACE}\n")

file(WRITE "${OUTPUT}.tmp" "${source}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
