# Precompiled headers of the program's libraries that include heavy headers
# in most of their sources (the toolkit's in the drawing host). Included at
# the end of the top-level list, once every library exists.
if(VAR_PCH AND TARGET var_qt_host)
  target_precompile_headers(var_qt_host PRIVATE <QtWidgets> <string> <vector> <memory> <functional>)
endif()
