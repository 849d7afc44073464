# Writes the C++ source that holds every file below a folder, sorted by path.
# Run as: cmake -DFOLDER=<resources folder> -DOUTPUT=<source file> -P embed_resources.cmake
file(GLOB_RECURSE paths RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT paths)

set(entries "")
foreach(path IN LISTS paths)
  file(READ ${FOLDER}/${path} text)
  string(APPEND entries "{\"${path}\", R\"resource(${text})resource\"sv},\n")
endforeach()

file(WRITE ${OUTPUT} "#include \"platform/base/resources.h\"
using namespace std::string_view_literals;
std::span<const loom::ResourceFile> loom::resourceFiles() {
static constexpr ResourceFile files[] = {\n${entries}};
return files;
}\n")
