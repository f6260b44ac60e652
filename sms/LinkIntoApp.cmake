# Brings the SMS layer into the application library: builds it here unless the top level
# already added it, and links md_app with it.
if(NOT TARGET md_sms)
  add_subdirectory(${PROJECT_SOURCE_DIR}/sms ${CMAKE_BINARY_DIR}/sms)
endif()
target_link_libraries(md_app PUBLIC md_sms)
