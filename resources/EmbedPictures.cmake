# Run with cmake -P: turns every pictures/<id>.bmp under INPUT_DIR into a byte
# array of a generated C++ source (OUTPUT), with a table by id, so that the
# pictures travel inside the executable.
file(GLOB files RELATIVE ${INPUT_DIR} ${INPUT_DIR}/*.bmp)
list(SORT files COMPARE NATURAL)

set(arrays "")
set(table "")
set(count 0)
foreach(name IN LISTS files)
    get_filename_component(stem ${name} NAME_WE)
    if(NOT stem MATCHES "^[0-9]+$")
        message(FATAL_ERROR "resources: picture file names are numeric ids, not '${name}'")
    endif()
    file(READ ${INPUT_DIR}/${name} hex HEX)
    string(LENGTH "${hex}" hexLength)
    if(hexLength EQUAL 0)
        message(FATAL_ERROR "resources: ${name} is empty")
    endif()
    # 32 bytes to a line keeps the generated file readable in an editor.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
    string(APPEND arrays "alignas(4) const unsigned char kPicture${stem}[] = {\n${bytes}};\n")
    string(APPEND table "    {${stem}, kPicture${stem}, sizeof kPicture${stem}},\n")
    math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
    set(table "    {0, nullptr, 0},\n")
endif()

file(WRITE ${OUTPUT}.tmp
"// Generated from resources/pictures by EmbedPictures.cmake; do not edit.
#include \"resources/EmbeddedPictures.h\"

namespace tess::resources {
namespace {
${arrays}
} // namespace

const EmbeddedPicture kEmbeddedPictures[] = {
${table}};
const std::size_t kEmbeddedPictureCount = ${count};

} // namespace tess::resources
")
# Rewrite only on change, so that an unchanged folder does not recompile.
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
