# The build's copy of the hand-made data must follow the source by content: a file edited twice
# within one second (a stash popped, a quick checkout) keeps the time stamp of its last copy.
#   cmake -DSCRIPT=<cmake/stage_resources.cmake> -DWORK=<scratch folder> -P stage_resources_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/Scenes/panel.xml" "new\n")
file(WRITE "${WORK}/src/game.json" "{}\n")
file(WRITE "${WORK}/out/Scenes/panel.xml" "old\n")
file(TOUCH "${WORK}/out/generated.png")
execute_process(COMMAND touch -d "2026-01-01 00:00:00" "${WORK}/src/Scenes/panel.xml" "${WORK}/out/Scenes/panel.xml"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${WORK}/src -DOUT=${WORK}/out -DMANIFEST=resources.manifest
                        -P "${SCRIPT}" COMMAND_ERROR_IS_FATAL ANY)
file(READ "${WORK}/out/Scenes/panel.xml" copied)
if(NOT copied STREQUAL "new\n")
  message(FATAL_ERROR "the staged copy kept its old content: ${copied}")
endif()
file(READ "${WORK}/out/resources.manifest" manifest)
foreach(listed game.json generated.png Scenes/panel.xml)
  string(FIND "${manifest}" "\n${listed}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manifest does not list ${listed}:\n${manifest}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
