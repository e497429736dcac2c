# The monkey in the test run: seeded random play over every scene of the build list, a few
# seeds side by side (200,000 events in all). A finding prints its seed and shortest script.
# DUOPLAY_MONKEY_EVENTS sets the events per seed (the sanitizer build runs fewer).
set(DUOPLAY_MONKEY_EVENTS 50000 CACHE STRING "monkey events per seed in the test run")
set(DUOPLAY_MONKEY_SEEDS 1 2 3 4 CACHE STRING "monkey seeds in the test run")
foreach(seed IN LISTS DUOPLAY_MONKEY_SEEDS)
  add_test(NAME monkey.seed${seed}
           COMMAND duoplay monkey --seed ${seed} --events ${DUOPLAY_MONKEY_EVENTS} --scene all
                   --repro ${CMAKE_BINARY_DIR}/monkey-seed-${seed}.txt)
  set_tests_properties(monkey.seed${seed} PROPERTIES LABELS monkey TIMEOUT 900)
endforeach()
