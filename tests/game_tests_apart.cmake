# Sources whose file-local names clash with a neighbour's: each is batched with the sources of its
# folder (or its batches' wider folder) in the same set (cmake/batched_sources.cmake). Written by
# tools/sort_apart_sources.py.
set(GAME_TESTS_APART
  1:tests/game_code/bossrush_test.cpp
  1:tests/game_code/combat_test.cpp
  1:tests/game_code/final_boss_test.cpp
  1:tests/game_code/frontend_test.cpp
  1:tests/game_code/game_resources_test.cpp
  1:tests/game_code/hud_test.cpp
  1:tests/game_code/input_polling_test.cpp
  1:tests/game_code/music_test.cpp
  1:tests/game_code/pickups_test.cpp
  2:tests/game_code/presentation_display_test.cpp
  2:tests/game_code/presentation_flow_test.cpp
  1:tests/game_code/run_flow_test.cpp
  2:tests/game_code/save_files_test.cpp
  1:tests/game_code/screenshots_test.cpp
  1:tests/game_code/ships_test.cpp
  1:tests/game_code/stage1_enemies_test.cpp
  2:tests/game_code/stage2_enemies_test.cpp
  1:tests/game_code/stage2_sea_test.cpp
  3:tests/game_code/stage3_boss_test.cpp
  1:tests/game_code/stage3_enemies_test.cpp
  4:tests/game_code/stage4_boss_test.cpp
  2:tests/game_code/stage4_enemies_test.cpp
  5:tests/game_code/stage4_form3_test.cpp
  6:tests/game_code/stage5_boss_test.cpp
  1:tests/game_code/stage5_screenshots_test.cpp
  2:tests/game_code/stage6_screenshots_test.cpp
)
