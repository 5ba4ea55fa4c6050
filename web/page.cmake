# The page: the game compiled to WebAssembly, its loader, our HTML page and the preloaded files
# (assets and the CJK font), all in build/web/site, servable as static files.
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
set_property(TARGET punchline APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/index.html")
add_custom_command(TARGET punchline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/web/index.html"
          "${web_site}/index.html")
