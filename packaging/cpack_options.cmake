# Read by CPack for each generator: an archive unpacks into a folder of its
# own name (splines-1.0.0-Linux/bin/splines), a Debian package into /usr.
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
