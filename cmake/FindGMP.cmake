# Finds GMP with its C++ interface and provides it as one target, GMP::gmpxx, that carries the
# header folder and both libraries (libgmpxx before libgmp, which it needs). Sets GMP_FOUND.
find_library(KANON_GMPXX gmpxx)
find_library(KANON_GMP gmp)
find_path(KANON_GMPXX_KOPF gmpxx.h)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GMP REQUIRED_VARS KANON_GMPXX KANON_GMP KANON_GMPXX_KOPF)

if(GMP_FOUND AND NOT TARGET GMP::gmpxx)
  add_library(GMP::gmpxx INTERFACE IMPORTED)
  set_target_properties(GMP::gmpxx PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${KANON_GMPXX_KOPF}"
    INTERFACE_LINK_LIBRARIES "${KANON_GMPXX};${KANON_GMP}")
endif()
