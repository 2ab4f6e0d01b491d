# Writer, selection model and program tree (included by this folder's CMakeLists.txt).
zelvar_test(config_select_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SelectModelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/WriterTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TreeTest.cpp
  LIBS engine comctl32 gdi32)

# Figures for large sets; run it by hand (see WriterBench.cpp), not a test.
add_executable(config_bench ${CMAKE_CURRENT_LIST_DIR}/WriterBench.cpp)
target_link_libraries(config_bench PRIVATE engine psapi)
target_link_options(config_bench PRIVATE -municode)
