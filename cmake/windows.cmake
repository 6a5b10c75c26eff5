# The Windows build (make windows), cross-compiled with mingw-w64 through
# cmake/mingw-w64-x86_64.cmake: the libraries of CMakeLists.txt, the console
# backend, printing through the Windows spooler, kinscribe.exe, the unit tests
# (run under wine by ctest on this machine) and the release zip. Windows has
# no modules: the print spool and the PDF renderer are linked into the program.

# The PDF renderer: cairo is not in this build, so the renderer's stand-in
# says that there is no PDF.
add_library(kinscribe_pdf STATIC src/render/pdf_absent.cpp)
target_link_libraries(kinscribe_pdf PUBLIC kinscribe_machine)
kinscribe_warnings(kinscribe_pdf)

add_library(kinscribe_terminal STATIC src/platform/terminal_wincon.cpp src/platform/wincon_input.cpp
  src/platform/terminal_session_win32.cpp)
target_link_libraries(kinscribe_terminal PUBLIC kinscribe_machine)
kinscribe_warnings(kinscribe_terminal)
add_library(kinscribe_printspool STATIC src/platform/printspool_win32.cpp)
target_link_libraries(kinscribe_printspool PUBLIC kinscribe_machine winspool)
kinscribe_warnings(kinscribe_printspool)

add_executable(kinscribe src/driver/main.cpp)
target_link_libraries(kinscribe PRIVATE kinscribe_logic kinscribe_terminal kinscribe_printspool kinscribe_pdf)
kinscribe_warnings(kinscribe)
# A Windows program that does nothing, to set the program's start under wine beside.
add_executable(kinscribe_do_nothing bench/do_nothing.cpp)

# ---- The unit tests, run under wine ---------------------------------------
if(BUILD_TESTING)
  # GoogleTest from Debian's sources, built with the cross compiler.
  set(KINSCRIBE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's libgtest-dev)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KINSCRIBE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  add_library(kinscribe_headless STATIC tests/support/headless_terminal.cpp tests/support/recorded_printspool.cpp)
  target_include_directories(kinscribe_headless PUBLIC tests/support)
  target_link_libraries(kinscribe_headless PUBLIC kinscribe_machine)

  # No small file system to mount: the tests that need one skip.
  add_library(kinscribe_test_support STATIC tests/support/headless_reset.cpp tests/support/test_files.cpp
    tests/support/pdf_readback.cpp tests/support/small_filesystem_absent.cpp tests/support/gedcom_reader.cpp
    tests/support/gedcom7_checker.cpp)
  target_link_libraries(kinscribe_test_support PUBLIC kinscribe_logic kinscribe_headless kinscribe_pdf)
  kinscribe_warnings(kinscribe_headless)
  kinscribe_warnings(kinscribe_test_support)

  # The output files' tests are about Unix files (modes, owners, links, the
  # devices of /dev): files_win32_test.cpp has Windows' own.
  set(kinscribe_windows_unit_test_sources ${kinscribe_unit_test_sources})
  list(REMOVE_ITEM kinscribe_windows_unit_test_sources tests/unit/files_test.cpp)
  add_executable(unit_tests ${kinscribe_windows_unit_test_sources} tests/unit/files_win32_test.cpp)
  # The PDF renderer's stand-in, as the report channels meet it; the console's
  # input records as the backend reads them.
  target_sources(unit_tests PRIVATE tests/unit/pdf_absent_test.cpp tests/unit/wincon_input_test.cpp
    src/platform/wincon_input.cpp)
  target_link_libraries(unit_tests PRIVATE kinscribe_test_support kinscribe_fixture gtest_main gmock)
  # Paths as wine sees this machine's: its drive Z: is the root.
  target_compile_definitions(unit_tests PRIVATE
    KINSCRIBE_SAMPLE_DESCRIPTION="${PROJECT_SOURCE_DIR}/sample/family.txt"
    KINSCRIBE_AWKWARD_DESCRIPTION="${PROJECT_SOURCE_DIR}/tests/importers/awkward.txt"
    KINSCRIBE_LIVING_DESCRIPTION="${PROJECT_SOURCE_DIR}/tests/importers/living.txt"
    KINSCRIBE_AWKWARD_NAMES_DESCRIPTION="${PROJECT_SOURCE_DIR}/tests/fixture/awkward_names.txt"
    KINSCRIBE_README="${PROJECT_SOURCE_DIR}/README.md"
    KINSCRIBE_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden"
    KINSCRIBE_MANUAL_PAGE="${PROJECT_SOURCE_DIR}/doc/kinscribe.1")
  kinscribe_warnings(unit_tests)
  set(kinscribe_wine_tests unit_tests)

  # The spooler's print spool has tests of its own: it stands where the
  # recorded one stands in unit_tests.
  add_executable(printspool_tests tests/unit/printspool_win32_test.cpp)
  target_link_libraries(printspool_tests PRIVATE kinscribe_printspool gtest_main gmock)
  kinscribe_warnings(printspool_tests)
  list(APPEND kinscribe_wine_tests printspool_tests)

  # Each test program runs whole under wine, in a prefix of the build's own
  # (one start of wine, not one for each test); 77 when wine is missing. The
  # print spool's tests run beside a private CUPS scheduler of the build for
  # this machine, where it is given, whose queues wine's spooler takes.
  set(KINSCRIBE_HOST_WITH_CUPS "" CACHE FILEPATH "with-cups-scheduler of the build for this machine")
  foreach(test_program ${kinscribe_wine_tests})
    set(beside)
    if(test_program STREQUAL "printspool_tests" AND KINSCRIBE_HOST_WITH_CUPS)
      set(beside ${KINSCRIBE_HOST_WITH_CUPS})
    endif()
    add_test(NAME ${test_program}
      COMMAND ${beside} ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${PROJECT_BINARY_DIR}/wineprefix
        $<TARGET_FILE:${test_program}> --gtest_brief=1)
    set_tests_properties(${test_program} PROPERTIES LABELS unit SKIP_RETURN_CODE 77 TIMEOUT 600)
  endforeach()
endif()

# The program itself under wine, in tmux, driven by the end-to-end tests of
# the build for this machine (their UnderWine tests, skipped there).
set(KINSCRIBE_HOST_E2E_TESTS "" CACHE FILEPATH "e2e_tests of the build for this machine, to run the program under wine")
if(KINSCRIBE_HOST_E2E_TESTS)
  add_test(NAME kinscribe_under_wine COMMAND ${KINSCRIBE_HOST_E2E_TESTS} --gtest_filter=UnderWine.* --gtest_brief=1)
  set_tests_properties(kinscribe_under_wine PROPERTIES LABELS e2e TIMEOUT 600 RUN_SERIAL TRUE
    DEPENDS "${kinscribe_wine_tests}"
    ENVIRONMENT "KINSCRIBE_WINDOWS_EXE=$<TARGET_FILE:kinscribe>;KINSCRIBE_WINE_RUN=${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;KINSCRIBE_WINE_PREFIX=${PROJECT_BINARY_DIR}/wineprefix")
endif()

# ---- The release zip (cpack -G ZIP) -----------------------------------------
# kinscribe.exe, the README and the manual, and the sample database, which build-fixture of
# the build for this machine makes from sample/family.txt.
set(KINSCRIBE_HOST_BUILD_FIXTURE "" CACHE FILEPATH "build-fixture of the build for this machine, for the sample database")
install(TARGETS kinscribe RUNTIME DESTINATION .)
install(FILES README.md DESTINATION .)
# The README points to the manual for the program's use step by step.
install(FILES doc/manual.md DESTINATION doc)
if(KINSCRIBE_HOST_BUILD_FIXTURE)
  set(kinscribe_sample_dir ${PROJECT_BINARY_DIR}/sample)
  set(kinscribe_sample_files)
  foreach(file INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT)
    list(APPEND kinscribe_sample_files ${kinscribe_sample_dir}/${file})
  endforeach()
  add_custom_command(OUTPUT ${kinscribe_sample_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kinscribe_sample_dir}
    COMMAND ${KINSCRIBE_HOST_BUILD_FIXTURE} ${PROJECT_SOURCE_DIR}/sample/family.txt ${kinscribe_sample_dir}
    DEPENDS ${PROJECT_SOURCE_DIR}/sample/family.txt ${KINSCRIBE_HOST_BUILD_FIXTURE}
    COMMENT "Making the sample database")
  add_custom_target(kinscribe_sample ALL DEPENDS ${kinscribe_sample_files})
  install(FILES ${kinscribe_sample_files} DESTINATION sample)
else()
  message(STATUS "The release zip holds no sample database: KINSCRIBE_HOST_BUILD_FIXTURE is not set")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kinscribe)
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worksheets of one person from a four-file genealogy database")
set(CPACK_STRIP_FILES ON)
include(CPack)
