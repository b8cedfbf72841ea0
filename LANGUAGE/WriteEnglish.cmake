# Writes English.lng, the built-in texts as a language file, with the
# program's own command-line tool: cmake -DCLI=<brevant-cli> -DOUT=<file> -P
execute_process(COMMAND ${CLI} texts OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "brevant-cli texts failed: ${result}")
endif()
