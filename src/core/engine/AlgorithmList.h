#pragma once

class CAlgRegistry;

/** Registers every algorithm this program has, in start-up order. The one place that maps
 *  names to classes. */
void RegisterAlgorithms(CAlgRegistry& registry);
