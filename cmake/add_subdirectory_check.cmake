# Run with cmake -P: sets up the task-list example as an application of its own
# (its sources, the build file examples/tasks/own_project/CMakeLists.txt and the
# framework's checkout as its folder "zintra") in WORK_DIR and configures it,
# building nothing. Fails when that build brings any test or benchmark of the
# framework along. Takes ZINTRA_DIR, WORK_DIR, GENERATOR, CXX_COMPILER, MAKE_PROGRAM
# and PREFIX_PATH (the build's CMAKE_PREFIX_PATH with '|' between entries), so that
# the application finds Qt and the rest where the build found them.
set(tasks ${ZINTRA_DIR}/examples/tasks)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/source)
file(COPY ${tasks}/main.cpp ${tasks}/tasks.cpp ${tasks}/tasks.hpp ${tasks}/styles
     DESTINATION ${WORK_DIR}/source)
file(CREATE_LINK ${ZINTRA_DIR} ${WORK_DIR}/source/zintra SYMBOLIC)
file(READ ${tasks}/own_project/CMakeLists.txt build_file)
file(WRITE ${WORK_DIR}/source/CMakeLists.txt
     "${build_file}\ninclude(${CMAKE_CURRENT_LIST_DIR}/no_test_parts.cmake)\n")
string(REPLACE "|" ";" prefix_path "${PREFIX_PATH}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/source -B ${WORK_DIR}/build -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
            "-DCMAKE_PREFIX_PATH=${prefix_path}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring the application failed (${result}).")
endif()
