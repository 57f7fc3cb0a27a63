/*
 * Sets the engine's product identity from three fixed strings.
 */
#include "app/product.h"

#include "engine/application.h"

namespace Tavo::App {

void ApplyProduct() {
    Engine::Application::SetProduct({"Wobble Drop", "com.tavo.wobbledrop", "wobbledrop"});
}

}  // namespace Tavo::App
