# find_package(Ravelle): the HyperLink control library for forms built with
# Qt Designer and uic. Gives the imported target Ravelle::Ravelle (the
# library, HyperLink.h and Qt Widgets).
include(CMakeFindDependencyMacro)
find_dependency(Qt6 COMPONENTS Widgets)
include("${CMAKE_CURRENT_LIST_DIR}/RavelleTargets.cmake")
