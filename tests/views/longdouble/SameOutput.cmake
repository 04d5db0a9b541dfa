# Runs the programs NATIVE and OTHER and fails unless both succeed and print
# the same text.
execute_process(COMMAND ${NATIVE} OUTPUT_VARIABLE native RESULT_VARIABLE native_result)
execute_process(COMMAND ${OTHER} OUTPUT_VARIABLE other RESULT_VARIABLE other_result)
if(NOT native_result EQUAL 0 OR NOT other_result EQUAL 0)
  message(FATAL_ERROR "exit codes ${native_result} and ${other_result}")
endif()
if(NOT native STREQUAL other)
  message(FATAL_ERROR "different figures:\n${native}\nwith a 64-bit long double:\n${other}")
endif()
string(LENGTH "${native}" length)
if(length EQUAL 0)
  message(FATAL_ERROR "no figures")
endif()
