# The HTML report in a real browser: headless Chromium opens the pages that the built zorvan
# writes, and their screenshots are sampled bar by bar. Alone, as the browser takes both cores.
add_executable(html_report_check tests/binary/html_report_check.cpp)
target_include_directories(html_report_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(html_report_check PRIVATE png)
add_test(NAME html_report_browser COMMAND html_report_check $<TARGET_FILE:zorvan>)
# Whole pages of a hundred modules are screenshots tens of thousands of pixels tall: more time.
set_tests_properties(html_report_browser PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE)

# `--target zorvan` builds the English catalogue too, as scripts/run.sh needs it.
add_test(NAME program_target_brings_catalogue COMMAND ${CMAKE_SOURCE_DIR}/tests/binary/program_target_check.sh
                                                      ${CMAKE_SOURCE_DIR})
set_tests_properties(program_target_brings_catalogue PROPERTIES TIMEOUT ${ZORVAN_TEST_TIMEOUT})

# A copy in a shared sticky folder, with catalogues another user planted beside it, and the same
# catalogues in root's own copy: Czech or English as the rule says, no planted markup, no hang.
add_test(NAME planted_catalogue COMMAND ${CMAKE_SOURCE_DIR}/tests/binary/planted_catalogue_check.sh
                                        $<TARGET_FILE:zorvan>)
set_tests_properties(planted_catalogue PROPERTIES TIMEOUT ${ZORVAN_TEST_TIMEOUT} SKIP_RETURN_CODE 77)
