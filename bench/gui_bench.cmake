# The main window's work on a large map. It builds its window on the tests'
# scripted MIDI device and needs a display: run it under xvfb-run.
if(TARGET tonvik_test_support)
    find_package(benchmark REQUIRED)
    add_executable(gui_bench ${CMAKE_CURRENT_LIST_DIR}/gui_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/large_map.cpp)
    target_link_libraries(gui_bench PRIVATE
        tonvik_gui tonvik_test_support benchmark::benchmark tonvik_warnings)
else()
    message(STATUS "gui_bench needs the test helpers: configure with TONVIK_BUILD_TESTS=ON")
endif()
