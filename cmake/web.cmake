# The browser build's dependencies. Header-only libraries come from the machine's /usr/include
# through a folder of links (the whole of /usr/include would bring the host's C library); the
# compiled ones from build/web-deps; OpenAL, GLES 3 and the file system from emscripten itself.
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir glm nlohmann fmt spdlog fast_float CLI stb)
  if(NOT EXISTS "${web_headers}/${dir}")
    file(MAKE_DIRECTORY "${web_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(punchline_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_link_options(${name} INTERFACE ${ARG_OPTIONS})
endfunction()

punchline_web_interface(glm::glm INCLUDES ${web_headers})
punchline_web_interface(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
punchline_web_interface(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
punchline_web_interface(spdlog::spdlog INCLUDES ${web_headers} DEFINES SPDLOG_FMT_EXTERNAL
                        LIBS fmt::fmt)
punchline_web_interface(FastFloat::fast_float INCLUDES ${web_headers})
punchline_web_interface(CLI11::CLI11 INCLUDES ${web_headers})
punchline_web_interface(OpenAL::OpenAL OPTIONS -lopenal)
punchline_web_interface(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/web/include
                        OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
# stb's image reader and writer: Debian's headers, compiled once here.
# (file(CONFIGURE) writes only a changed file, so a new configure rebuilds nothing.)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/stb_impl.c" CONTENT
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
enable_language(C)
add_library(web_stb STATIC "${CMAKE_BINARY_DIR}/stb_impl.c")
target_include_directories(web_stb SYSTEM PUBLIC ${web_headers}/stb)
add_library(PkgConfig::STB ALIAS web_stb)

# Ours, never the sysroot's SDL2 config (that one would have emscripten fetch its own SDL2).
find_package(SDL2 REQUIRED CONFIG PATHS "${PUNCHLINE_WEB_DEPS}/lib/cmake/SDL2" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG PATHS "${PUNCHLINE_WEB_DEPS}/lib/cmake/SDL2_ttf"
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# Static builds name their targets "-static"; the game links the plain names.
foreach(lib SDL2 SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    punchline_web_interface(${lib}::${lib} LIBS ${lib}::${lib}-static)
  endif()
endforeach()
set(web_lib "${PUNCHLINE_WEB_DEPS}/lib")
punchline_web_interface(PkgConfig::BULLET INCLUDES "${PUNCHLINE_WEB_DEPS}/include/bullet"
  LIBS ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)

# The game throws and catches: exceptions on at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# GoogleTest from Debian's sources, built for the browser without threads; find_package(GTest)
# then finds these targets through a config file that only says they are there.
if(PUNCHLINE_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/gtest-config/GTestConfig.cmake"
       CONTENT "set(GTest_FOUND TRUE)\n")
  set(GTest_DIR "${CMAKE_BINARY_DIR}/gtest-config" CACHE PATH "" FORCE)
endif()

# Folders ask pkg-config for what the browser build defines above; anything else has no
# browser build yet and is said so.
macro(pkg_check_modules prefix)
  if(NOT TARGET PkgConfig::${prefix})
    message(FATAL_ERROR "the browser build has no ${prefix}: build it in scripts/web and define "
                        "PkgConfig::${prefix} in cmake/web.cmake")
  endif()
  set(${prefix}_FOUND TRUE)
endmacro()

# Every program but the page is a test or tool that node runs: it sees the real file system
# (assets, scratch folders) and exits with main's code.
set(web_not_page "$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,punchline>>")
add_link_options(-sALLOW_MEMORY_GROWTH=1
                 "$<${web_not_page}:-sNODERAWFS=1>" "$<${web_not_page}:-sEXIT_RUNTIME=1>"
                 "$<${web_not_page}:-sENVIRONMENT=node>")
