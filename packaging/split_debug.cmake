# cmake -DBINARY=FILE -DOUT=DIR -DOBJCOPY=objcopy -DREADELF=readelf -P split_debug.cmake
#
# Copies the debug information of BINARY, compressed, to
# DIR/.build-id/NN/REST.debug, where debuggers look it up by the binary's
# build id once the packaged, stripped binary is all there is. DIR holds
# that one file only: an older build's is removed.
execute_process(COMMAND ${READELF} --notes ${BINARY} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${BINARY} has no build id")
endif()
set(debug_dir ${OUT}/.build-id/${CMAKE_MATCH_1})
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${debug_dir})
execute_process(
  COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections ${BINARY} ${debug_dir}/${CMAKE_MATCH_2}.debug
  COMMAND_ERROR_IS_FATAL ANY)
