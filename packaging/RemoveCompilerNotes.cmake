# Run by CPack on the staged files before it packs them: the programs lose the .comment section, which names
# the compiler of every object linked in and only makes two builds differ.
find_program(RZK_OBJCOPY objcopy REQUIRED)
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${RZK_OBJCOPY} --remove-section=.comment ${program} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not take the compiler notes out of ${program}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
