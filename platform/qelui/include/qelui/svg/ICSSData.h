#pragma once
#include <boost/intrusive_ptr.hpp>

#include <qelcore/utility/RefCounted.h>

namespace qelui::svg {

// Style data of vector icons; opaque to the headless platform.
class ICSSData : public qelcore::utility::RefCountedObject {};
using ICSSDataP = boost::intrusive_ptr<ICSSData>;

}  // namespace qelui::svg
