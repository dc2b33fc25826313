# kelvoran_e2e_tests(FOLDER BUILD_DIR SOURCE_DIR GUARD): a test e2e.NAME for each NAME_e2e.sh of
# FOLDER, called with BUILD_DIR and SOURCE_DIR, labelled e2e. Each runs under GUARD
# (tests/guard/process_guard.cpp), which fails the test, naming it and what it left, when a
# process the script started is still running at its end.
#
# The scripts share nothing (each has its own tmux socket, scratch folder, free ports and
# private cupsd), so they run side by side with the unit tests; none is RUN_SERIAL. Their
# time windows are in milliseconds and wide enough for a loaded two-core machine. SLOW names
# those that take over five seconds: labelled slow as well, and started first (COST).
function(kelvoran_e2e_tests folder build_dir source_dir guard)
  cmake_parse_arguments(ARG "" "" "SLOW" ${ARGN})
  file(GLOB scripts CONFIGURE_DEPENDS ${folder}/*_e2e.sh)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME e2e.${name} COMMAND ${guard} e2e.${name} ${script} ${build_dir} ${source_dir})
    # 77: the script found what it needs missing (CUPS, root) and skipped.
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS e2e)
    if(name IN_LIST ARG_SLOW)
      set_tests_properties(e2e.${name} PROPERTIES LABELS "e2e;slow" COST 100)
    endif()
  endforeach()
endfunction()
