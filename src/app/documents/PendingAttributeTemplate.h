// The catalogue that the next document takes over together with the Anchor's pending result.
#pragma once

class AttributeTemplate;

extern AttributeTemplate* PendingAttributeTemplate;
