# Brings the folder the program runs in up to date at every build: copies the
# generated read-only data (skins, sounds, the updater) from the pristine folder,
# then seeds the files the program writes, only where they are missing (seed.cmake).
#   cmake -DSRC=<data source folder> -DPRISTINE=<pristine modules folder> -DMODULES=<modules folder> -P stage.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT PRISTINE)
    message(FATAL_ERROR "stage: PRISTINE is not set")
endif()
foreach(sub img media update)
    if(EXISTS "${PRISTINE}/${sub}")
        # Keeps timestamps and skips files whose copy is already there.
        file(COPY "${PRISTINE}/${sub}" DESTINATION "${MODULES}")
    endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/seed.cmake")
