# The page: the game compiled to WebAssembly, its loader, our HTML page, manifest, icons and
# service worker and the preloaded files (assets and the CJK font), all in build/web/site,
# servable as static files, each with a gzip and a brotli copy beside it. The target "page"
# builds all of it.
set(web_site "${CMAKE_BINARY_DIR}/site")
set(web_font "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
if(NOT EXISTS "${web_font}")
  message(FATAL_ERROR "the page packs ${web_font} (install the package fonts-wqy-microhei)")
endif()
add_executable(punchline ${PROJECT_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(punchline PRIVATE app_lib)
punchline_warnings(punchline)
set_target_properties(punchline PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${web_site}" SUFFIX ".js")
target_link_options(punchline PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_font}@/fonts/wqy-microhei.ttc")
# The assets are packed at link time: a changed asset links the page again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET punchline APPEND PROPERTY LINK_DEPENDS ${web_assets})

# The home-screen icons, drawn from the sprite atlas by a small program node runs.
add_executable(app_icons ${PROJECT_SOURCE_DIR}/web/app_icons.cpp)
target_link_libraries(app_icons PRIVATE art platform_render PkgConfig::STB)
punchline_warnings(app_icons)

set(web_page_files index.html manifest.webmanifest sw.js finish_site.mjs)
list(TRANSFORM web_page_files PREPEND "${PROJECT_SOURCE_DIR}/web/")
set(web_stamp "${CMAKE_CURRENT_BINARY_DIR}/site.stamp")
add_custom_command(OUTPUT "${web_stamp}"
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:app_icons> "${web_site}" 192 512
  COMMAND node "${PROJECT_SOURCE_DIR}/web/finish_site.mjs" "${PROJECT_SOURCE_DIR}/web" "${web_site}"
  COMMAND ${CMAKE_COMMAND} -E touch "${web_stamp}"
  DEPENDS punchline app_icons ${web_page_files}
  COMMENT "Finishing the page: icons, service worker, compressed copies"
  VERBATIM)
add_custom_target(page ALL DEPENDS "${web_stamp}")
