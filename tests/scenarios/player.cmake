# The scene chooser drawn by the real executable and written as a PNG by the "screenshot" command.
set(screenshot_dir ${CMAKE_CURRENT_BINARY_DIR}/screenshot)
add_test(NAME scenario.menu_screenshot_clean
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${screenshot_dir} ${CMAKE_CURRENT_BINARY_DIR}/menu_screenshot.png)
set_tests_properties(scenario.menu_screenshot_clean PROPERTIES FIXTURES_SETUP menu_screenshot_clean)
add_test(NAME scenario.menu_screenshot
         COMMAND $<TARGET_FILE:brindle> play ${CMAKE_CURRENT_SOURCE_DIR}/menu_screenshot.jsonl --memory-settings
                 --data ${screenshot_dir}/data --cache ${screenshot_dir}/cache)
set_tests_properties(scenario.menu_screenshot PROPERTIES
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     FIXTURES_REQUIRED menu_screenshot_clean FIXTURES_SETUP menu_screenshot_taken
                     ENVIRONMENT "${scenario_environment}")
# The file is there and starts with the PNG signature.
add_test(NAME scenario.menu_screenshot_is_png
         COMMAND ${CMAKE_COMMAND} -DFILE=${CMAKE_CURRENT_BINARY_DIR}/menu_screenshot.png
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_png.cmake)
set_tests_properties(scenario.menu_screenshot_is_png PROPERTIES FIXTURES_REQUIRED menu_screenshot_taken)
