# Small helpers that keep the per-folder CMake files short.

include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TALLYWICK_PACKED_RELOCS)

# tallywick_library(name SOURCES... DEPS ...): a static library whose headers
# are included as "folder/header.h" from the source root.
function(tallywick_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # Recorded for the layering test: which sources each library owns and
  # which libraries it may use.
  set(sources "")
  foreach(source ${ARG_SOURCES})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
    list(APPEND sources ${path})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TALLYWICK_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY TALLYWICK_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY TALLYWICK_DEPS_${name} ${ARG_DEPS})
endfunction()

# tallywick_write_layers(file): one line per library, "name<TAB>deps<TAB>sources"
# (lists separated by ";"), read by the layering test.
function(tallywick_write_layers file)
  get_property(libraries GLOBAL PROPERTY TALLYWICK_LIBRARIES)
  set(text "")
  foreach(library ${libraries})
    get_property(sources GLOBAL PROPERTY TALLYWICK_SOURCES_${library})
    get_property(deps GLOBAL PROPERTY TALLYWICK_DEPS_${library})
    string(APPEND text "${library}\t${deps}\t${sources}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# The C++ runtime linked into a program: each start (and each switch from
# one module program to the next, an exec) then maps and relocates only the
# C library and the terminal library, not libstdc++ and libgcc_s as well.
function(tallywick_static_runtime name)
  target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  # Relative relocations packed (where the linker and C library know the
  # form): the loader then has a few hundred words to apply at each start
  # instead of some thousands of entries, and the program stays
  # position-independent.
  if(TALLYWICK_PACKED_RELOCS)
    target_link_options(${name} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# tallywick_program(name ENTRY lib): a thin executable over a module library.
function(tallywick_program name)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tallywick_static_runtime(${name})
  # Every program joins the `programs` target, which is what run-demo builds.
  set_property(GLOBAL APPEND PROPERTY TALLYWICK_PROGRAMS ${name})
  if(ARG_OUTPUT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT})
  endif()
endfunction()

# tallywick_test(name [SERIAL] SOURCES... DEPS ...): one GoogleTest program,
# its cases registered with CTest one by one. Tests run with a pinned clock,
# zone and locale (TZ=UTC, LC_ALL=C as test properties, so a bare ctest
# pins them too) and nothing depends on the day or the place they run. SERIAL keeps the
# cases off a busy machine: they drive real terminals in tmux and wait for
# what a user would see.
function(tallywick_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TALLYWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALLYWICK_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  include(GoogleTest)
  set(serial "")
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "LC_ALL=set:C" ${serial}
    DISCOVERY_TIMEOUT 60)
endfunction()

# tallywick_header_check(): every header in a library's folders compiled on
# its own (one generated source per header), so that each header includes
# what it uses.
function(tallywick_header_check)
  get_property(libraries GLOBAL PROPERTY TALLYWICK_LIBRARIES)
  set(folders "")
  foreach(library ${libraries})
    get_property(sources GLOBAL PROPERTY TALLYWICK_SOURCES_${library})
    foreach(source ${sources})
      get_filename_component(folder ${source} DIRECTORY)
      list(APPEND folders ${folder})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(generated "")
  foreach(folder ${folders})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      string(REPLACE "/" "__" stem ${header})
      set(unit ${CMAKE_BINARY_DIR}/header_check/${stem}.cpp)
      set(text "#include \"${header}\"\n")
      if(EXISTS ${unit})
        file(READ ${unit} old)
      else()
        set(old "")
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${unit} "${text}")
      endif()
      list(APPEND generated ${unit})
    endforeach()
  endforeach()
  add_library(tw_header_check OBJECT ${generated})
  target_link_libraries(tw_header_check PRIVATE ${libraries})
  target_compile_definitions(tw_header_check PRIVATE
    TALLYWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TALLYWICK_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endfunction()
