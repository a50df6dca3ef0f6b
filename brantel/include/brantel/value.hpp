// The value model in one include.
#pragma once

#include <brantel/any_regular.hpp>
#include <brantel/array.hpp>
#include <brantel/dictionary.hpp>
#include <brantel/line_position.hpp>
#include <brantel/name.hpp>
#include <brantel/stream_error.hpp>
#include <brantel/string.hpp>
#include <brantel/typeinfo.hpp>
#include <brantel/vector.hpp>
#include <brantel/assemblage.hpp>
#include <brantel/poly.hpp>
#include <brantel/serialization.hpp>
