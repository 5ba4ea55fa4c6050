# Reflection and loading: scene and prefab files, data assets, Instantiate, authored events and the
# debug dump. Included from this folder's CMakeLists.txt.
punchline_test(core_reflection_test
  SOURCES scene_loader_test.cpp scene_loader_errors_test.cpp prefab_test.cpp data_assets_test.cpp
          object_copier_test.cpp scene_dump_test.cpp authored_event_test.cpp
          asset_catalogue_test.cpp layer_names_test.cpp
  DEPS platform_core)
