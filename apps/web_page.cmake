# The page program: orvademo.js and orvademo.wasm for the page in src/platform/web_page.
add_executable(orvademo-web orvademo_web.cpp)
target_link_libraries(orvademo-web PRIVATE orva_tour orva_web)
set_target_properties(orvademo-web PROPERTIES OUTPUT_NAME orvademo SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
# Only the functions that can be on the stack at a wait are rewritten for suspending (the list
# is made from the build's own call graph, see docs/architecture.md).
set(ORVA_ASYNCIFY_LIST "" CACHE STRING "Functions Asyncify rewrites (empty: its own analysis)")
set(asyncify_options -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
if(ORVA_ASYNCIFY_LIST)
  list(APPEND asyncify_options "-sASYNCIFY_ONLY=@${ORVA_ASYNCIFY_LIST}")
endif()
target_link_options(orvademo-web PRIVATE
  ${asyncify_options}
  -sMODULARIZE -sEXPORT_NAME=createOrvaModule -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sFILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_orva_run_tour,_orva_valid_keys"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  -sINITIAL_MEMORY=4194304 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=262144)
