# The page program: orvademo.js and orvademo.wasm for the page in src/platform/web/page.
add_executable(orvademo-web orvademo_web.cpp front_ends/web_front_end.cpp)
target_include_directories(orvademo-web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvademo-web PRIVATE orva_viewer orva_web)
target_compile_options(orvademo-web PRIVATE -fexceptions)
set_target_properties(orvademo-web PROPERTIES OUTPUT_NAME orvademo SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# Only the functions that can be on the stack at a wait are rewritten for suspending (the list
# is made from the build's own call graph, see docs/architecture.md).
set(ORVA_ASYNCIFY_LIST "" CACHE STRING "Functions Asyncify rewrites (empty: its own analysis)")
option(ORVA_WEB_FUNCTION_NAMES "Keep function names in the page program (for making that list)" OFF)
set(asyncify_options -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
if(ORVA_ASYNCIFY_LIST)
  list(APPEND asyncify_options "-sASYNCIFY_ONLY=@${ORVA_ASYNCIFY_LIST}")
  set_property(TARGET orvademo-web APPEND PROPERTY LINK_DEPENDS ${ORVA_ASYNCIFY_LIST})
endif()
set_property(TARGET orvademo-web APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/web/page/read_only_files.js)
if(ORVA_WEB_FUNCTION_NAMES)
  list(APPEND asyncify_options --profiling-funcs)
endif()
target_link_options(orvademo-web PRIVATE -fexceptions
  ${asyncify_options}
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createOrvaModule -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sFILESYSTEM=0 -sEXIT_RUNTIME=0
  # The data files are served by a small read-only table of the page's own, not a file system.
  --js-library ${PROJECT_SOURCE_DIR}/src/platform/web/page/read_only_files.js
  "-sEXPORTED_FUNCTIONS=_orva_run_tour,_orva_player_create,_orva_player_session,_orva_player_destroy,_orva_guided_path,_orva_valid_keys,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,allocateUTF8,UTF8ToString,HEAPU8,stackSave"
  -sINITIAL_MEMORY=4194304 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=262144)

# The tone synthesiser for the page's audio worklet: a standalone module without the runtime.
add_executable(tone-synth tone_synth_worklet.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/sound/tone_synth.cpp)
target_include_directories(tone-synth PRIVATE ${PROJECT_SOURCE_DIR}/src)
set_target_properties(tone-synth PROPERTIES OUTPUT_NAME tone_synth SUFFIX .wasm
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(tone-synth PRIVATE -sSTANDALONE_WASM --no-entry
  -sINITIAL_MEMORY=1048576 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=65536)

# The page's cell painter (src/platform/web/page/screen.js), compiled by the page before its first
# frame: a standalone module without the runtime, whose memory never grows.
add_executable(cell-painter cell_painter.cpp)
target_include_directories(cell-painter PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(cell-painter PROPERTIES OUTPUT_NAME cell_painter SUFFIX .wasm
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_compile_options(cell-painter PRIVATE -O3)
target_link_options(cell-painter PRIVATE -O3 -sSTANDALONE_WASM --no-entry -sMALLOC=emmalloc
  -sINITIAL_MEMORY=2097152 -sALLOW_MEMORY_GROWTH=0 -sTOTAL_STACK=16384)
