# How the builds are made fast and checked: ccache, precompiled headers and,
# for the test build of ./test.sh, the address and undefined-behaviour
# sanitizers. Included once by the top-level CMakeLists.txt.

option(ZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZV_PCH "Precompile the Qt headers that each layer uses" ON)
option(ZV_CCACHE "Compile through ccache when it is installed" ON)
option(ZV_LLD "Link with lld when it is installed" ON)

# The sanitizers' own advice is -O1; line tables are all their reports need.
# Both come after the build type's flags and win over them: at -O2 with full
# debug information the undefined-behaviour checks make a compile take about
# two and a half times as long.
if(ZV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -O1 -g1)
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
# need the two sloppiness settings, or ccache refuses to cache their users.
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
set(ZV_PCH_app ${ZV_PCH_ui})

# Gives a layer's target its precompiled headers (ZV_PCH_<layer>).
function(zv_precompile target layer)
  if(ZV_PCH)
    target_precompile_headers(${target} PRIVATE ${ZV_PCH_${layer}} ${ARGN})
  endif()
endfunction()
