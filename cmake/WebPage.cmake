# The browser page: wobbledrop.html with its script and wasm, the assets and the
# two DejaVu faces preloaded into the page's own file system at the paths the
# desktop game reads them from.
set(WOBBLE_WEB_FONTS /usr/share/fonts/truetype/dejavu)
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${WOBBLE_WEB_FONTS}/${face})
    message(FATAL_ERROR "${WOBBLE_WEB_FONTS}/${face} is missing: install fonts-dejavu-core")
  endif()
endforeach()
set(page_dir ${PROJECT_SOURCE_DIR}/src/app/web)
set_target_properties(wobbledrop PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(wobbledrop PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sFETCH=1
  -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  # Page functions SDL's audio needs (see the file).
  "SHELL:--js-library ${page_dir}/sdl_audio_deps.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['wobble_sdl_audio_deps']"
  -lidbfs.js
  "SHELL:--shell-file ${page_dir}/shell.html"
  "SHELL:--pre-js ${page_dir}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
# One option each: the same flag twice would be folded into one.
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  target_link_options(wobbledrop PRIVATE
    "SHELL:--preload-file ${WOBBLE_WEB_FONTS}/${face}@/usr/share/fonts/truetype/dejavu/${face}")
endforeach()
set_property(TARGET wobbledrop APPEND PROPERTY LINK_DEPENDS ${page_dir}/shell.html ${page_dir}/pre.js
                                                 ${page_dir}/sdl_audio_deps.js)
