# Debian's emscripten, with the libraries scripts/web built from Debian's sources (build/web-deps).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(PUNCHLINE_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps/prefix" CACHE PATH
    "Where scripts/web installed the browser builds of SDL2, SDL2_ttf, FreeType and Bullet")
list(APPEND CMAKE_FIND_ROOT_PATH "${PUNCHLINE_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${PUNCHLINE_WEB_DEPS}")
# Node runs the tests: its own fetch would shadow the file loader, and the tests read the real
# file system (assets, scratch folders).
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "" FORCE)
