"""The capture targets: which circuit simulation renders each profile, at which settings.

The plug-in URIs are needed only to run the renderer; the profiles themselves are described
by their voice. Cabinet simulation is never enabled: the profiles are amplifiers and pedals alone.
"""
from dataclasses import dataclass, field

PLUGIN_ROOT = "http://guitarix.sourceforge.net/plugins/"


@dataclass(frozen=True)
class Target:
    name: str          # output file stem, e.g. "amp01"
    voice: str         # neutral description of the sound
    gear_type: str     # metadata "gear_type"
    tone_type: str     # metadata "tone_type"
    plugin: str        # plug-in URI relative to PLUGIN_ROOT
    ports: dict = field(default_factory=dict)
    # Extra delay given to the rendered target, for a target whose response rings before its
    # main pulse (an oversampling filter, latency-compensated by the host): a causal model
    # can only follow it from a few samples later.
    delay_samples: int = 0

    @property
    def uri(self):
        return PLUGIN_ROOT + self.plugin

    @property
    def esr_bar(self):
        """Validation ESR a profile must reach: tighter for clean and crunch voices."""
        return 0.05 if self.tone_type in ("clean", "crunch") else 0.10


# The amplifiers form a gain ladder, numbered from the cleanest to the most saturated: both the
# nonlinear fraction on the validation phrase and the compression of a 220 Hz note (the output
# span for a 24 dB input span) grow from profile to profile, and every two profiles differ in
# tone (screen.py measures all three before training).
TARGETS = [
    Target("amp01", "clean bass-amp preamp, glassy and open", "preamp", "clean",
           "gx_alembic#alembic", {"input": 0.3, "volume": 0.3}, delay_samples=24),
    Target("amp02", "larger combo at low gain, warm clean", "amp", "clean",
           "gx_redeye#bigchump", {"Gain": 0.3, "Volume": 0.4, "Intensity": 0.0}),
    Target("amp03", "vintage-style single-channel amp, edge of break-up", "amp", "crunch",
           "gx_w20#w20", {"gain": 0.25, "level": 0.4}),
    Target("amp04", "high-gain circuit at low drive, dark crunch", "amp", "crunch",
           "gxmetal_amp#metal_amp", {"DRIVE": 9.0, "PREGAIN": 6.0, "GAIN1": 2.0, "TONE": 0.0}),
    Target("amp05", "high-gain circuit at moderate drive, tight crunch", "amp", "crunch",
           "gxmetal_amp#metal_amp", {"DRIVE": 14.0, "PREGAIN": 6.0, "GAIN1": 2.0}),
    Target("amp06", "high-gain circuit pushed, bright overdrive", "amp", "overdrive",
           "gxmetal_amp#metal_amp", {"DRIVE": 16.0, "PREGAIN": 6.0, "GAIN1": 2.0, "TONE": 1.0}),
    Target("amp07", "British-style preamp at full drive", "preamp", "overdrive",
           "gx_jcm800pre_#_jcm800pre_", {"P6v": 1.0, "GAIN": -14.0}),
    Target("amp08", "high-gain head, dark and thick", "amp", "hi_gain",
           "gxmetal_head#metal_head", {"DRIVE": 0.7, "PREGAIN": 6.0, "GAIN1": 8.0, "HIGHGAIN": 1.0,
                                       "TONE": 0.3}),
    Target("amp09", "high-gain head with a hot input, a touch brighter", "amp", "hi_gain",
           "gxmetal_head#metal_head", {"DRIVE": 0.75, "PREGAIN": 10.0, "GAIN1": 8.0, "HIGHGAIN": 1.0,
                                       "TONE": 0.55}),
    Target("pedal1", "mid-hump overdrive pedal", "pedal", "overdrive",
           "gxts9#ts9sim", {"fslider2_": 0.5, "fslider0_": -2.0, "BYPASS": 1.0}),
    Target("pedal2", "hard-clipping distortion pedal", "pedal", "hi_gain",
           "gx_bossds1_#_bossds1_", {"DRIVE": 0.6, "LEVEL": 0.0, "TONE": 0.5, "BYPASS": 1.0}),
    Target("pedal3", "sustaining fuzz pedal", "pedal", "fuzz",
           "gx_muff_#_muff_", {"TONE": 0.5, "VOLUME": 0.6}),
    Target("pedal4", "germanium-style fuzz pedal", "pedal", "fuzz",
           "gx_fuzzface_#_fuzzface_", {"FUZZ": 0.7, "LEVEL": 0.5}),
]

BY_NAME = {t.name: t for t in TARGETS}
