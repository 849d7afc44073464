# The libraries that Courseloom is built on. Only src/platform and the modules link them directly.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Svg PrintSupport Network)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)

# Sound and movies.
pkg_check_modules(GStreamer REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-audio-1.0
                  gstreamer-video-1.0 gstreamer-pbutils-1.0 gio-2.0)
# Reading sounds.
pkg_check_modules(SndFile REQUIRED IMPORTED_TARGET sndfile)
# Decoding FLC and FLI frame movies, and expanding MACE sounds.
pkg_check_modules(LibAV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
# Calls into authors' user-code libraries.
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
# Spelling.
pkg_check_modules(Hunspell REQUIRED IMPORTED_TARGET hunspell)
