# How the builds are made fast and checked: ccache, precompiled headers and,
# for the test build of ./test.sh, the address and undefined-behaviour
# sanitizers. Included once by the top-level CMakeLists.txt.

option(ZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZV_PCH "Precompile the Qt headers that each layer uses" ON)
option(ZV_CCACHE "Compile through ccache when it is installed" ON)
option(ZV_LLD "Link with lld when it is installed" ON)
option(ZV_UNITY "Compile each layer's sources in batches of ZV_UNITY_BATCH files" ON)
set(ZV_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# Unoptimised: the checks themselves are the same at every level, and at -O1
# the undefined-behaviour checks make the optimiser's work twice as long
# again; the tests' run time is a small part of the whole. Line tables are
# all the reports need. Both come after the build type's flags and win.
if(ZV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -O0 -g1)
  add_link_options(-fsanitize=address,undefined)
  # The checks' static data is pointer-heavy; as position-independent
  # executables every test carried a third of its size in relocations.
  add_link_options(-no-pie)
endif()

# Every test is its own executable over the same large static layers; the
# default linker spends most of a test's link reading them, lld a third.
if(ZV_LLD)
  find_program(ZV_LLD_PROGRAM ld.lld)
  if(ZV_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# ccache, set up so that its objects serve every checkout on this machine:
# paths below the checkout are hashed relative to it (base directory) and
# the build folder's own path is left out of the hash. Precompiled headers
# need the two sloppiness settings, or ccache refuses to cache their users,
# and a checksum of their own (zv_pch_checksum): GCC's precompiled header is
# a memory image that differs from build to build, so hashing it made every
# user of it miss in a new checkout.
# A launcher given on the command line that is ccache gets the same settings.
if(ZV_CCACHE)
  set(_zv_ccache "")
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
      set(_zv_ccache "${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
  else()
    find_program(ZV_CCACHE_PROGRAM ccache)
    if(ZV_CCACHE_PROGRAM)
      set(_zv_ccache "${ZV_CCACHE_PROGRAM}")
    endif()
  endif()
  if(_zv_ccache)
    set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros
      CCACHE_PCH_EXTSUM=1
      ${_zv_ccache})
  endif()
endif()

# The Qt and standard headers that nearly every source of a layer reads.
set(ZV_PCH_base
  <QDateTime> <QDebug> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
  <QMap> <QSet> <QString> <QStringList> <QUrl> <QVariant>
  <functional> <memory> <optional>)
set(ZV_PCH_i18n ${ZV_PCH_base})
set(ZV_PCH_core ${ZV_PCH_base})
set(ZV_PCH_model ${ZV_PCH_base})
set(ZV_PCH_db ${ZV_PCH_base} <QSqlDatabase> <QSqlError> <QSqlQuery>)
set(ZV_PCH_net ${ZV_PCH_db} <QCoroTask> <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>)
set(ZV_PCH_ui ${ZV_PCH_net}
  <QApplication> <QBoxLayout> <QLabel> <QPainter> <QPointer> <QPushButton> <QTimer> <QWidget>)
set(ZV_PCH_webview ${ZV_PCH_ui})
set(ZV_PCH_app ${ZV_PCH_webview})

# Writes the checksum that ccache hashes in place of the target's compiled
# header: what goes into it (the header list, the compiler, the Qt headers'
# version and install time, the sanitizer switch). The users' own command
# lines, hashed anyway, carry every flag and definition.
function(zv_pch_checksum target)
  find_package(Qt6 COMPONENTS Core QUIET)
  set(_qt_config "${Qt6Core_DIR}/Qt6CoreConfig.cmake")
  file(TIMESTAMP "${_qt_config}" _qt_time "%s" UTC)
  string(SHA256 _sum "${ARGN}|${CMAKE_CXX_COMPILER_ID}-${CMAKE_CXX_COMPILER_VERSION}|Qt ${Qt6Core_VERSION} ${_qt_time}|${ZV_SANITIZE}")
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.gch.sum"
       CONTENT "${_sum}\n")
endfunction()

# Gives a layer's target its precompiled headers (ZV_PCH_<layer>).
function(zv_precompile target layer)
  if(ZV_PCH)
    target_precompile_headers(${target} PRIVATE ${ZV_PCH_${layer}} ${ARGN})
    zv_pch_checksum(${target} ${ZV_PCH_${layer}} ${ARGN})
  endif()
endfunction()

# Compiles a layer's sources in batches: the precompiled header is read, and
# the templates that every source uses are instantiated, once per batch
# instead of once per source, which is most of what a small source costs.
# Sources whose file-local names clash with another source's stay alone
# (cmake/unity_alone.cmake).
function(zv_unity target)
  if(NOT ZV_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
  include(${PROJECT_SOURCE_DIR}/cmake/unity_alone.cmake)
  get_target_property(_srcs ${target} SOURCES)
  foreach(_src ${_srcs})
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/src ${_src})
    if(_rel IN_LIST ZV_UNITY_ALONE)
      set_source_files_properties(${_src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
