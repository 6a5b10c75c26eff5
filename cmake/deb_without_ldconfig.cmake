# Run by CPack after it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
# CPack gives a package a postinst and a postrm that run ldconfig whenever a
# shared object lies in /usr/lib or in a directory just below it, and has no
# setting to say otherwise. The program's modules lie in its own
# /usr/lib/kinscribe and are loaded by their path, so ldconfig has nothing to
# do for them: the package is built again without those two scripts. A script
# that is not exactly CPack's is left in place.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${DPKG_DEB} --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  set(rebuild FALSE)
  foreach(script_action IN ITEMS "postinst;configure" "postrm;remove")
    list(GET script_action 0 script)
    list(GET script_action 1 action)
    set(path "${tree}/DEBIAN/${script}")
    if(EXISTS "${path}")
      file(READ "${path}" text)
      if(text STREQUAL "#!/bin/sh\n\nset -e\n\nif [ \"$1\" = \"${action}\" ]; then\n\tldconfig\nfi\n")
        file(REMOVE "${path}")
        set(rebuild TRUE)
      endif()
    endif()
  endforeach()
  if(rebuild)
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build "${tree}" "${deb}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
